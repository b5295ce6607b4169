-- The administrator: a role that sees all 82 menu positions, and one operator
-- in it. The initial password is "admin" (stored as its digest); the README
-- tells the home to change it at once.
INSERT INTO dict_role_right(id, name, allright) VALUES (1, '系统管理员', '1111111111111111111111111111111111111111111111111111111111111111111111111111111111');
INSERT INTO dict_op(id, op_code, name, passwd, role_id, state, remark)
VALUES (1, 'admin', '系统管理员', '21232f297a57a5a743894a0e4a801fc3', 1, 0, '初始管理员，请尽快修改密码');
