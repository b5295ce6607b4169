-- A small demo home: two buildings, rooms of several types, beds in every
-- state with the residents who hold them, and the home's fee standards.

INSERT INTO dict_zone(id, name, "desc", floor_cnt, room_cnt) VALUES
  (1, '颐康楼', '主楼，朝南，一层设护士站和餐厅，配电梯', 4, 8),
  (2, '松鹤楼', '东侧副楼，带花园和活动室', 3, 5);

-- Room types are the dictionary's "roomcat" entries, found by name.
INSERT INTO dict_room(id, code, zone_id, room_type, floor_cnt, bed_cnt, fdirection, state, remark) VALUES
  (1, '101', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='护理房'), 1, 2, '朝南', 0, '紧邻护士站'),
  (2, '102', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='双人间'), 1, 2, '朝南', 0, ''),
  (3, '201', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='单人间'), 2, 1, '朝南', 0, '带阳台'),
  (4, '202', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='套间'), 2, 2, '朝东', 0, '可供夫妻同住'),
  (5, '301', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='三人间'), 3, 3, '朝西', 0, ''),
  (6, '401', 1, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='双人间'), 4, 2, '朝北', 1, '卫生间维修中'),
  (7, '101', 2, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='双人间'), 1, 2, '朝南', 0, '出门即花园'),
  (8, '102', 2, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='多人间'), 1, 4, '朝南', 0, ''),
  (9, '201', 2, (SELECT id FROM dict_comm WHERE cat_code='roomcat' AND name='单人间'), 2, 1, '朝东', 0, '');

INSERT INTO dict_bed(id, name, bed_type, room_id, price, state, remark) VALUES
  (1,  'YK101-1', '单人床', 1, 2680, '使用', '电动护理床'),
  (2,  'YK101-2', '单人床', 1, 2680, '空闲', '电动护理床'),
  (3,  'YK102-1', '单人床', 2, 880,  '使用', ''),
  (4,  'YK102-2', '单人床', 2, 880,  '请假', ''),
  (5,  'YK201-1', '单人床', 3, 1200, '试住', ''),
  (6,  'YK202-1', '双人床', 4, 1580, '预约', '李家已预订，五月入住'),
  (7,  'YK301-1', '单人床', 5, 760,  '空闲', ''),
  (8,  'YK301-2', '单人床', 5, 760,  '空闲', ''),
  (9,  'YK301-3', '单人床', 5, 760,  '使用', ''),
  (10, 'SH101-1', '单人床', 7, 920,  '使用', ''),
  (11, 'SH101-2', '单人床', 7, 920,  '空闲', ''),
  (12, 'SH102-1', '单人床', 8, 650,  '使用', ''),
  (13, 'SH102-2', '单人床', 8, 650,  '空闲', '靠窗'),
  (14, 'SH201-1', '三人床', 9, 1350, '空闲', '');

INSERT INTO elder_base_info(contract, oldername, gender, birth_date, ident, marrige, telephone, nativeplace, nation,
                            edu_level, hobby, care_level, month_fee, bed_id, state, care_people, instate, introduce,
                            in_date, fee_type, elder_type, lunar, lunar_month, remark) VALUES
  ('HT2023001', '张德明', 0, '1938-04-12', '110105193804120339', 1, '13801012233', '北京市朝阳区', '汉族',
   '大专', '书法、京剧', '特级护理', 4800, 1, 2, '王秀兰', 1, '亲友介绍', '2023-03-18', '自费', 1, 0, '', '需协助翻身'),
  ('HT2023007', '刘桂芳', 1, '1942-11-03', '110108194211030527', 3, '13910203344', '河北省保定市', '汉族',
   '初中', '听戏、织毛衣', '一级护理', 3600, 3, 1, '王秀兰', 1, '电视广告', '2023-06-02', '自费', 1, 0, '', ''),
  ('HT2024002', '陈国华', 0, '1940-08-21', '110102194008210415', 1, '13701015566', '天津市和平区', '汉族',
   '本科', '下象棋', '二级护理', 3200, 4, 0, '赵丽娟', 1, '社区推荐', '2024-01-09', '自费', 1, 0, '', '春节回家探亲'),
  ('HT2024015', '孙玉珍', 1, '1945-02-14', '110106194502140624', 1, '13601017788', '山东省济南市', '回族',
   '高中', '种花', '三级护理', 2800, 5, 0, '赵丽娟', 0, '网络', '2024-04-20', '自费', 1, 0, '', '试住一个月'),
  ('HT2023012', '李振国', 0, '1936-09-30', '110104193609300811', 3, '13501018899', '北京市西城区', '满族',
   '中专', '读报', '二级护理', 2900, 9, 1, '周建军', 1, '亲友介绍', '2023-09-11', '免费', 0, 0, '', '五保老人'),
  ('HT2022020', '周淑英', 1, '1939-12-08', '110107193912080226', 1, '13301016677', '江苏省南京市', '汉族',
   '小学', '唱歌', '一级护理', 3400, 10, 1, '周建军', 1, '报纸', '2022-11-25', '自费', 1, 0, '', ''),
  ('HT2024021', '吴建平', 0, '1947-05-17', '110109194705170918', 1, '13201014455', '山西省太原市', '汉族',
   '大专', '钓鱼、太极拳', '三级护理', 2500, 12, 0, '周建军', 1, '社区推荐', '2024-07-01', '自费', 1, 0, '', ''),
  ('HT2021005', '郑宝山', 0, '1931-03-05', '110105193103050313', 3, '13101013322', '北京市东城区', '汉族',
   '初中', '养鸟', '特级护理', 4600, 2, 2, '王秀兰', 4, '亲友介绍', '2021-05-06', '自费', 1, 0, '', '已故');
UPDATE elder_base_info SET update_date='2024-02-18', quit_cause='病故' WHERE contract='HT2021005';

INSERT INTO tini_fee_set(name, price, state, remark) VALUES
  ('床位押金', 3000, '退还', '退住结算时无损坏全额退还'),
  ('入院体检费', 260, '不退', '入住前统一体检'),
  ('生活用品费', 480, '不退', '被褥、洗漱用品等'),
  ('医疗备用金', 2000, '退还', '住院或急诊时使用，余额退还');

INSERT INTO tphase_fee_set(name, price, start_date, end_date, remark) VALUES
  ('冬季取暖费', 600, '2024-11-15', '2025-03-15', '供暖季一次性收取'),
  ('夏季空调费', 300, '2025-06-01', '2025-09-30', ''),
  ('冬季取暖费', 650, '2025-11-15', '2026-03-15', '供暖季一次性收取');

INSERT INTO tspecific_fee_set(name, price, remark, input_id) VALUES
  ('鼻饲护理', 300, '按月收取', 1),
  ('导尿管护理', 240, '按月收取', 1),
  ('压疮护理', 450, '按月收取，含敷料', 1),
  ('陪同就医', 80, '按次收取', 1),
  ('理发修面', 20, '按次收取', 1);
