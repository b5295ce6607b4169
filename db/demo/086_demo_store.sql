-- The demo home's store: towels, soap and paper received into the main store,
-- nursing supplies into the nursing store, a second towel delivery that only
-- raises the stock, and two issues to the nursing staff. Dated in the last
-- three weeks, so this month's store reports have rows; the stock on hand is
-- what the receipts left after the issues (the gloves are all issued).

INSERT INTO bom_in_d(buyer, inware_date, delivery_no, payway, whse_id, in_no, mat_name, cat_id, size, unit,
                     price, cnt, sum, check_id, audit_id, input_id, supplier)
SELECT '刘德胜', date('now','localtime', d.ago), d.delivery, d.payway, d.whse,
       d.prefix || strftime('%Y%m%d', 'now', 'localtime', d.ago) || d.draw,
       d.name, d.cat, d.size, d.unit, d.price, d.cnt, d.price * d.cnt, '孙丽', '周建国', 1, d.supplier
FROM (SELECT '-20 days' AS ago, 'CS-20881' AS delivery, '付现' AS payway, '总仓库' AS whse, 'dx' AS prefix,
             '0417' AS draw, '毛巾' AS name, '生活用品' AS cat, '纯棉' AS size, '条' AS unit, 5 AS price,
             40 AS cnt, '超市' AS supplier
      UNION ALL SELECT '-20 days', 'CS-20881', '付现', '总仓库', 'dx', '0417', '香皂', '清洁用品', '100g', '块', 3.5, 60, '日用品批发部'
      UNION ALL SELECT '-20 days', 'CS-20881', '付现', '总仓库', 'dx', '0417', '卫生纸', '生活用品', '12卷', '提', 28, 20, '超市'
      UNION ALL SELECT '-12 days', 'YY-3307', '银行转帐', '护理用品库', 'dx', '5120', '成人纸尿裤', '护理用品', 'L号', '包', 65, 30, '医药公司'
      UNION ALL SELECT '-12 days', 'YY-3307', '银行转帐', '护理用品库', 'dx', '5120', '一次性手套', '医疗用品', '100只', '盒', 18, 10, '医疗器械公司'
      UNION ALL SELECT '-12 days', 'YY-3307', '银行转帐', '护理用品库', 'dx', '5120', '毛巾', '生活用品', '纯棉', '条', 5, 20, '超市'
      UNION ALL SELECT '-5 days', '', '挂帐', '总仓库', 'dx', '0093', '毛巾', '生活用品', '纯棉', '条', 5.5, 10, '超市') AS d;

-- One stock row per name, size and store, carrying the receipt that created it.
INSERT INTO stock_d(whse_id, in_no, in_date, mat_name, cat_id, size, unit, price, cnt, sum, supplier, input_id)
SELECT whse_id, in_no, inware_date, mat_name, cat_id, size, unit, price, 0, sum, supplier, input_id
FROM bom_in_d b
WHERE b.id = (SELECT min(id) FROM bom_in_d x WHERE x.mat_name = b.mat_name AND x.size = b.size AND x.whse_id = b.whse_id);
UPDATE stock_d SET cnt = (SELECT sum(cnt) FROM bom_in_d b
                          WHERE b.mat_name = stock_d.mat_name AND b.size = stock_d.size AND b.whse_id = stock_d.whse_id);

INSERT INTO bom_out_d(audit_name, out_name, dept, receiptor, superior, whse_id, out_no, out_date, mat_name, cat_id,
                      size, unit, supplier, cnt, input_id)
SELECT '周建国', '刘德胜', '护理部', i.receiver, '王秀兰', s.whse_id,
       'ck' || strftime('%Y%m%d', 'now', 'localtime', i.ago) || i.draw, date('now', 'localtime', i.ago),
       s.mat_name, s.cat_id, s.size, s.unit, s.supplier, i.cnt, 1
FROM (SELECT '-3 days' AS ago, '2211' AS draw, '张桂芳' AS receiver, '总仓库' AS whse, '毛巾' AS name, 12 AS cnt
      UNION ALL SELECT '-3 days', '2211', '张桂芳', '总仓库', '香皂', 20
      UNION ALL SELECT '-1 days', '0735', '王秀兰', '护理用品库', '成人纸尿裤', 8
      UNION ALL SELECT '-1 days', '0735', '王秀兰', '护理用品库', '一次性手套', 10) AS i
JOIN stock_d s ON s.whse_id = i.whse AND s.mat_name = i.name;

UPDATE stock_d SET cnt = cnt - (SELECT sum(cnt) FROM bom_out_d o
                                WHERE o.mat_name = stock_d.mat_name AND o.size = stock_d.size AND o.whse_id = stock_d.whse_id)
WHERE EXISTS (SELECT 1 FROM bom_out_d o
              WHERE o.mat_name = stock_d.mat_name AND o.size = stock_d.size AND o.whse_id = stock_d.whse_id);
DELETE FROM stock_d WHERE cnt = 0;

INSERT INTO sys_op_log(input_id, input_name, op_menu, content)
SELECT 1, '系统管理员', '入库管理', '入库物品:' || mat_name || ',采购人:' || buyer || ',数量:' || cnt FROM bom_in_d ORDER BY id;
INSERT INTO sys_op_log(input_id, input_name, op_menu, content)
SELECT 1, '系统管理员', '出库管理', '出库物品:' || mat_name || ',领物人:' || receiptor || ',数量:' || cnt FROM bom_out_d ORDER BY id;
