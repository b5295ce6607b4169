-- The balance row of the cashier journal: the home starts with no cash and
-- nothing in the bank; its first entries bring the opening balances in.
INSERT INTO z_recivepay(id, project, remark, payway, c_blance, b_blance) VALUES (21, '当前余额', '', 0, 0, 0);
