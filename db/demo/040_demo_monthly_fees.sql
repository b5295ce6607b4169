-- The demo home's monthly fee standards: one row per care level and room type
-- it offers. The total is the four parts added.
INSERT INTO fix_charge(tend_level, room_type, bed_fee, food_fee, tend_fee, manage_fee, total_fee, memo) VALUES
  ('三级护理', '单人间', 1800, 900,  600, 200, 3500, '生活基本自理'),
  ('三级护理', '双人间', 1200, 900,  600, 200, 2900, '生活基本自理'),
  ('二级护理', '单人间', 1800, 900, 1200, 200, 4100, '需协助起居、用餐'),
  ('二级护理', '双人间', 1200, 900, 1200, 200, 3500, '需协助起居、用餐'),
  ('一级护理', '双人间', 1200, 900, 2000, 200, 4300, '生活不能自理'),
  ('一级护理', '护理房', 1500, 900, 2000, 200, 4600, '生活不能自理，靠近护士站'),
  ('特级护理', '护理房', 1500, 900, 3200, 200, 5800, '专人24小时护理');
