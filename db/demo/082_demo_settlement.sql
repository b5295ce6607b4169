-- 郑宝山's saved move-out settlement: the deposit refunded in full, his last
-- month and the goods kept; it matches the settlement movement of 5000 in his
-- elder bank account (no balance before it).
INSERT INTO elder_handin_back(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, hand_flag, start_date,
                              end_date, cycle_fee, remark, back_flag, back_fee, delete_flag, input_id, input_date)
SELECT e.id, e.oldername, e.contract, i.fee_type, i.fee_item, i.fee_sum, 0, i.start_date, i.end_date, i.cycle_fee,
       i.remark, i.back_flag, i.back_fee, 1, 1, '2024-02-25 10:00:00.000'
FROM (SELECT 1 AS fee_type, '押金' AS fee_item, 5000 AS fee_sum, NULL AS start_date, NULL AS end_date,
             0 AS cycle_fee, '' AS remark, 1 AS back_flag, 5000 AS back_fee, 1 AS n
      UNION ALL SELECT 0, '入住月费用', 4600, '2024-02-01', '2024-02-29 23:59:59.999', 4600, '2024-02月份入住费', 0, 0, 2
      UNION ALL SELECT 1, '生活用品', 200, NULL, NULL, 0, '', 0, 0, 3) AS i
JOIN elder_base_info e ON e.contract = 'HT2021005'
ORDER BY i.n;
