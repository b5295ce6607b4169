-- A resident's life after admission in the demo home: 刘桂芳 moved from
-- YK101-2 to YK102-1 last winter; 陈国华 is away on leave now (his bed shows
-- "请假"); 周淑英 came back from a ten-day leave whose food fee is still to be
-- refunded, and 张德明's short leave was too short for a refund.

INSERT INTO chg_bed(oldbedid, newbedid, oldroom, newroom, oldfloor, newfloor, oldzone, newzone, oldbedcode, newbedcode,
                    input_id, elder_id, elder_name, elder_code, input_date)
SELECT 2, 3, '101', '102', '1', '1', '颐康楼', '颐康楼', 'YK101-2', 'YK102-1', 1, id, oldername, contract,
       '2024-01-15 09:30:00.000'
FROM elder_base_info WHERE contract='HT2023007';

INSERT INTO elder_leave(elder_id, leave_flag, cause, leave_date, resum_date, leave_num, remark, input_id, input_date)
SELECT id, 0, '回家探亲', date('now', 'localtime', '-3 days'), NULL, 10, '儿子接回天津', 1,
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 days')
FROM elder_base_info WHERE contract='HT2024002';

INSERT INTO elder_leave(elder_id, leave_flag, cause, leave_date, resum_date, leave_num, remark, input_id, input_date)
SELECT id, 1, '随子女旅游', '2024-10-01', '2024-10-11', 10, '国庆假期', 1, '2024-09-28 15:00:00.000'
FROM elder_base_info WHERE contract='HT2022020';

INSERT INTO elder_leave(elder_id, leave_flag, cause, leave_date, resum_date, leave_num, remark, input_id, input_date)
SELECT id, 1, '住院检查', '2024-06-03', '2024-06-06', 3, '', 1, '2024-06-02 17:20:00.000'
FROM elder_base_info WHERE contract='HT2023001';
