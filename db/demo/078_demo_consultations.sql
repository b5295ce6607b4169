-- The demo home's reception: enquiries of the last weeks, received by the
-- front-desk staff; the one for 钱淑珍 became her admission this month.
INSERT INTO rec_reg(visitor, name, relation, receptionst, rec_date, purpose, introducer, head_count, telephone, addr,
                    remark, sflag, input_id, input_date)
SELECT c.visitor, c.name, c.relation, ifnull((SELECT id FROM emp_base_info WHERE name = c.staff), 0), c.rec_date,
       c.purpose, c.introducer, c.head_count, c.telephone, c.addr, c.remark, c.sflag, 1, c.rec_date || '.000'
FROM (SELECT '钱卫东' AS visitor, '钱淑珍' AS name, '儿子' AS relation, '李慧敏' AS staff,
             strftime('%Y-%m-%d', 'now', 'localtime', 'start of month', '-12 days') || ' 10:20:00' AS rec_date,
             1 AS purpose, '网络' AS introducer, 2 AS head_count, '13601230011' AS telephone, '朝阳区望京' AS addr,
             '看了二楼朝南房间' AS remark, 1 AS sflag
      UNION ALL SELECT '周明', '周玉兰', '女儿', '李慧敏', '2026-11-18 09:40:00', 0, '亲友介绍', 1,
                       '13911005566 010-84561234', '海淀区学院路', '询问失智照护', 0
      UNION ALL SELECT '吴建平', '吴德顺', '儿子', '周建国', '2026-11-26 15:05:00', 1, '社区宣传', 3, '13788990011',
                       '东城区和平里', '老人行动不便，需要一楼', 0
      UNION ALL SELECT '郑丽', '郑桂香', '侄女', '', '2026-12-03 11:30:00', 2, '医院推荐', 1, '13566778899',
                       '丰台区方庄', '预定一月入住', 0
      UNION ALL SELECT '孙浩', '孙秀珍', '孙子', '李慧敏', '2026-12-12 14:00:00', 0, '网络', 2, '18612345678', '',
                       '电话咨询价格', 0) AS c;
