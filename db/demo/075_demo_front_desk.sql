-- The demo home's staff office and front desk: leave and overtime of the
-- nurses, and visits to residents, with the building and room of the moment.
-- Each entry carries the moment it was entered, not the moment the demo was built.

INSERT INTO emp_leave(emp_id, cause, remark, state, leave_date, resum_date, input_date)
SELECT id, '孩子生病', '已安排顶班', 0, '2026-12-08 08:00:00', '2026-12-09 18:00:00', '2026-12-07 16:45:00.000' FROM emp_base_info WHERE file_no='YG004';
INSERT INTO emp_leave(emp_id, cause, remark, state, leave_date, resum_date, input_date)
SELECT id, '年底检查准备', '', 1, '2026-12-12 18:00:00', '2026-12-12 21:30:00', '2026-12-11 09:10:00.000' FROM emp_base_info WHERE file_no='YG003';
INSERT INTO emp_leave(emp_id, cause, remark, state, leave_date, resum_date, input_date)
SELECT id, '夜班顶班', '', 1, '2026-12-14 20:00:00', '2026-12-15 08:00:00', '2026-12-14 15:30:00.000' FROM emp_base_info WHERE file_no='YG006';

INSERT INTO rec_visit_reg(elder_id, eldername, zone_name, visit_room, visitor, id_code, telephone, head_count,
                          visit_date, leave_time, remark, input_id, input_date)
SELECT e.id, e.oldername, z.name, r.code, '钱卫东', '110105197003150019', '13601230011', 2,
       '2026-12-05 14:30:00', '2026-12-05 16:10:00', '带了水果', 1, '2026-12-05 14:32:00.000'
FROM elder_base_info e
LEFT JOIN dict_bed b ON b.id = e.bed_id LEFT JOIN dict_room r ON r.id = b.room_id LEFT JOIN dict_zone z ON z.id = r.zone_id
WHERE e.oldername = '钱淑珍';
INSERT INTO rec_visit_reg(elder_id, eldername, zone_name, visit_room, visitor, id_code, telephone, head_count,
                          visit_date, remark, input_id, input_date)
SELECT e.id, e.oldername, z.name, r.code, '钱卫红', '110105197208200026', '13601230012', 1,
       '2026-12-12 09:40:00', '', 1, '2026-12-12 09:41:00.000'
FROM elder_base_info e
LEFT JOIN dict_bed b ON b.id = e.bed_id LEFT JOIN dict_room r ON r.id = b.room_id LEFT JOIN dict_zone z ON z.id = r.zone_id
WHERE e.oldername = '钱淑珍';
