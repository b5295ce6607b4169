-- The demo home's residents come alive: caregivers by the names of the demo
-- staff, health records, relatives, former residents (moved out and
-- transferred), a resident admitted this month with the first fee items
-- still to pay, paid items of the others, a settled move-out, and a few
-- entries in the change logs. Residents are found by contract.

UPDATE elder_base_info SET care_people='王秀兰,张桂芳' WHERE contract IN ('HT2023001', 'HT2021005');
UPDATE elder_base_info SET care_people='刘小燕' WHERE contract IN ('HT2023007', 'HT2024002');
UPDATE elder_base_info SET care_people='赵海,孙丽' WHERE contract IN ('HT2024015', 'HT2023012');
UPDATE elder_base_info SET care_people='张桂芳' WHERE contract IN ('HT2022020', 'HT2024021');
UPDATE elder_base_info SET introduce='亲友介绍' WHERE introduce NOT IN (SELECT name FROM dict_comm WHERE cat_code='medium');

-- Former residents keep the bed they had; the beds are free again.
INSERT INTO elder_base_info(contract, oldername, gender, birth_date, ident, marrige, telephone, nativeplace, nation,
                            edu_level, hobby, care_level, month_fee, bed_id, state, care_people, instate, introduce,
                            in_date, fee_type, elder_type, lunar, lunar_month, remark, update_date, quit_cause) VALUES
  ('HT2022008', '马秀英', 1, '1941-06-18', '110102194106180024', 3, '13911112222', '北京市西城区', '回族',
   '小学', '养花', '二级护理', 3000, 7, 1, '刘小燕', 2, '社区宣传', '2022-03-01', '自费', 1, 0, '', '随子女迁居外地',
   '2024-03-20', '随子女生活'),
  ('HT2023018', '黄志强', 0, '1944-10-02', '110108194410020037', 1, '13922223333', '北京市海淀区', '汉族',
   '高中', '下棋', '一级护理', 3600, 8, 2, '赵海', 3, '医院推荐', '2023-08-15', '自费', 1, 0, '', '病情需要专科护理',
   '2024-05-06', '转入康复医院');

-- Admitted this month on a free bed: its first fee items wait at the cashier.
INSERT INTO elder_base_info(contract, oldername, gender, birth_date, ident, marrige, telephone, nativeplace, nation,
                            edu_level, hobby, care_level, month_fee, bed_id, state, care_people, instate, introduce,
                            in_date, fee_type, elder_type, lunar, lunar_month, remark) VALUES
  ('HT' || strftime('%Y%m', 'now', 'localtime') || '01', '钱淑珍', 1, '1946-01-20', '110105194601200040', 1,
   '13933334444', '北京市朝阳区', '汉族', '初中', '广场舞', '三级护理', 2600, 13, 0, '孙丽,赵海', 1, '网络',
   date('now', 'localtime', 'start of month'), '自费', 1, 1, '12-18', '女儿每周探望');
UPDATE dict_bed SET state='使用' WHERE id=13;

-- Health records of every resident.
INSERT INTO elder_health_info(elder_id, height, weight, flood_type, flood_press, eye, ear, memory, sanity, pulse, relive,
                              sensiti, drug, ill, else_health)
SELECT id, '165', '60', 'A', '正常', '正常', '一般', '一般', '清醒', '72', '正常', '', '', '00000000000000', ''
FROM elder_base_info;
UPDATE elder_health_info SET flood_press='偏高', ill='10010000000000', drug='二甲双胍、硝苯地平', sensiti='青霉素'
WHERE elder_id=(SELECT id FROM elder_base_info WHERE contract='HT2023001');
UPDATE elder_health_info SET memory='差', sanity='偶尔清醒', ill='00100000000001', else_health='轻度阿尔茨海默病'
WHERE elder_id=(SELECT id FROM elder_base_info WHERE contract='HT2023007');
UPDATE elder_health_info SET ill='01000000000000', relive='失禁'
WHERE elder_id=(SELECT id FROM elder_base_info WHERE contract='HT2023012');

-- Relatives.
INSERT INTO elder_relation(elder_id, name, gender, relation, id_code, telephone, workunit, addr, remark)
SELECT e.id, r.name, r.gender, r.relation, r.id_code, r.telephone, r.workunit, r.addr, r.remark
FROM (SELECT 'HT2023001' AS contract, '张建军' AS name, '男' AS gender, '儿子' AS relation, '110105196505120317' AS id_code,
             '13601230001' AS telephone, '北京市第三建筑公司' AS workunit, '朝阳区安贞里5号' AS addr, '主要联系人' AS remark
      UNION ALL SELECT 'HT2023001', '张丽', '女', '女儿', '', '13601230002', '朝阳区人民医院', '海淀区学院路8号', ''
      UNION ALL SELECT 'HT2023007', '刘洋', '男', '儿子', '', '13601230003', '', '丰台区方庄芳城园', ''
      UNION ALL SELECT 'HT2024002', '陈红', '女', '女儿', '', '13601230004', '中学教师', '天津市和平区', '春节接回家'
      UNION ALL SELECT 'HT2024015', '孙伟', '男', '儿子', '', '13601230005', '', '济南市历下区', ''
      UNION ALL SELECT 'HT2023012', '李社区', '男', '其他', '', '010-65001234', '安华里社区居委会', '西城区', '五保老人联系人'
      UNION ALL SELECT 'HT2022020', '周海', '男', '儿子', '', '13601230007', '', '南京市鼓楼区', ''
      UNION ALL SELECT 'HT2022020', '王芳', '女', '其他', '', '', '', '', '儿媳，无电话'
      UNION ALL SELECT 'HT2024021', '吴敏', '女', '配偶', '', '13601230008', '', '太原市迎泽区', ''
      UNION ALL SELECT 'HT2021005', '郑小山', '男', '儿子', '', '13601230009', '', '东城区', ''
      UNION ALL SELECT 'HT2022008', '马强', '男', '儿子', '', '13601230010', '', '上海市', '') AS r
JOIN elder_base_info e ON e.contract = r.contract;
INSERT INTO elder_relation(elder_id, name, gender, relation, telephone, addr, remark)
SELECT id, '钱卫东', '男', '儿子', '13601230011', '朝阳区望京', '' FROM elder_base_info WHERE oldername='钱淑珍'
UNION ALL
SELECT id, '钱卫红', '女', '女儿', '13601230012', '朝阳区酒仙桥', '每周六探望' FROM elder_base_info WHERE oldername='钱淑珍';

-- The newest resident's first items, as the admission wrote them.
INSERT INTO elder_handin_fee(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, start_date, end_date, cycle_fee, input_id)
SELECT id, oldername, contract, 0, '入住月费用', month_fee, in_date,
       date(in_date, '+1 month', '-1 day') || ' 23:59:59.999', month_fee, 1
FROM elder_base_info WHERE oldername='钱淑珍';
INSERT INTO elder_handin_fee(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, input_id)
SELECT e.id, e.oldername, e.contract, 1, f.name, f.price, 1
FROM elder_base_info e, tini_fee_set f WHERE e.oldername='钱淑珍' ORDER BY f.id;

-- Paid items of the others, each on the day it was paid: the initial fees
-- on the day of admission, the last month on its first day.
INSERT INTO elder_handin_all(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, input_id, cash_type, input_date)
SELECT e.id, e.oldername, e.contract, 1, f.name, f.price, 1, 0, e.in_date || ' 10:00:00.000'
FROM elder_base_info e, tini_fee_set f WHERE e.instate=1 AND e.oldername<>'钱淑珍' ORDER BY e.id, f.id;
INSERT INTO elder_handin_all(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, input_id, start_date, end_date,
                             cycle_fee, cash_type, remark, input_date)
SELECT id, oldername, contract, 0, '入住月费用', month_fee, 1, date('now', 'localtime', 'start of month', '-1 month'),
       date('now', 'localtime', 'start of month', '-1 day') || ' 23:59:59.999', month_fee, 1, '',
       date('now', 'localtime', 'start of month', '-1 month') || ' 09:30:00.000'
FROM elder_base_info WHERE instate=1 AND oldername<>'钱淑珍';
-- The trial stay of 孙玉珍 is still to be paid; 陈国华's was paid before his admission.
INSERT INTO elder_handin_all(elder_id, elder_name, con_code, fee_type, fee_item, fee_sum, input_id, cycle_fee, cash_type,
                             input_date)
SELECT id, oldername, contract, 5, '试住交费', 350, 1, 50, 0, date(in_date, '-7 days') || ' 10:00:00.000'
FROM elder_base_info WHERE contract='HT2024002';

-- 郑宝山's move-out is settled; 马秀英's is not yet. A settlement row carries
-- no means of payment and no balance, as the settlement itself writes it.
INSERT INTO elder_bank(elder_id, elder_name, con_code, fee_sum, real_fee, hand_flag, input_id, input_date)
SELECT id, oldername, contract, 5000, 5000, 3, 1, '2024-02-25 10:00:00.000' FROM elder_base_info WHERE contract='HT2021005';

-- A few changes already logged.
INSERT INTO elder_chg(elder_id, elder_con, elder_name, chg_memo, input_id)
SELECT id, contract, oldername, '电话由13801010000改变为13801012233,', 1 FROM elder_base_info WHERE contract='HT2023001';
INSERT INTO elder_chg_health(elder_id, elder_con, elder_name, chg_memo, input_id)
SELECT id, contract, oldername, '血压由正常改变为偏高,高血压由无到有,', 1 FROM elder_base_info WHERE contract='HT2023001';
INSERT INTO elder_chg_manage(elder_id, elder_con, elder_name, chg_memo, input_id)
SELECT id, contract, oldername, '月费用由3200改变为3600,', 1 FROM elder_base_info WHERE contract='HT2023007';
