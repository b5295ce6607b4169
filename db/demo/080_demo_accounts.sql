-- The demo home's money: elder-bank deposits and withdrawals of three
-- residents (the balance after each movement in else_fee), and two special
-- care services, one still to pay (with its outstanding fee item) and one paid.

INSERT INTO elder_bank(elder_id, elder_name, con_code, fee_sum, real_fee, hand_flag, else_fee, cash_type,
                       act_man, act_date, relation, input_id, input_date)
SELECT e.id, e.oldername, e.contract, m.amount, m.amount, m.kind, m.left_after, m.means, m.person, m.act_date,
       m.relation, 1, m.act_date || ' 09:30:00.000'
FROM (SELECT 'HT2023001' AS contract, 2 AS kind, 3000 AS amount, 3000 AS left_after, 0 AS means,
             '张建军' AS person, '儿子' AS relation, '2025-09-02' AS act_date
      UNION ALL SELECT 'HT2023001', 1, 500, 2500, 0, '张丽', '女儿', '2025-10-15'
      UNION ALL SELECT 'HT2023001', 2, 1200.5, 3700.5, 3, '张建军', '儿子', '2025-12-01'
      UNION ALL SELECT 'HT2023007', 2, 2000, 2000, 1, '刘桂芳', '本人', '2025-11-08'
      UNION ALL SELECT 'HT2023007', 1, 350, 1650, 0, '刘桂芳', '本人', '2025-12-20'
      UNION ALL SELECT 'HT2024002', 2, 800, 800, 0, '陈晓', '女儿', '2026-01-05') AS m
JOIN elder_base_info e ON e.contract = m.contract
ORDER BY m.act_date;

INSERT INTO elder_spec_service(elder_id, service_item, service_date, end_date, price, remark, service_flag,
                               valid_flag, cycle, input_id)
SELECT id, '鼻饲护理', '2026-01-01', '2026-02-01', 9000, '', 0, 0, 2, 1 FROM elder_base_info WHERE contract='HT2023001';
INSERT INTO elder_handin_fee(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, start_date, end_date,
                             cycle_fee, spec_id, input_id)
SELECT s.elder_id, e.oldername, e.contract, 2, s.service_item, s.price, s.service_date, s.end_date, s.price, s.id, 1
FROM elder_spec_service s JOIN elder_base_info e ON e.id = s.elder_id
WHERE s.id = (SELECT max(id) FROM elder_spec_service);

INSERT INTO elder_spec_service(elder_id, service_item, service_date, end_date, price, remark, service_flag,
                               valid_flag, cycle, input_id)
SELECT id, '陪同就医', '2025-12-10', '2025-12-17', 560, '每周复诊', 1, 1, 1, 1 FROM elder_base_info WHERE contract='HT2023007';
INSERT INTO elder_handin_all(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, remark, input_id,
                             start_date, end_date, cycle_fee, cash_type, input_date)
SELECT s.elder_id, e.oldername, e.contract, 2, s.service_item, s.price, '', 1, s.service_date, s.end_date, s.price, 0,
       s.service_date || ' 09:00:00.000'
FROM elder_spec_service s JOIN elder_base_info e ON e.id = s.elder_id
WHERE s.id = (SELECT max(id) FROM elder_spec_service);
