-- The demo home's satisfaction survey: one questionnaire of six questions (one
-- of them disabled) and the four sheets submitted so far.

INSERT INTO zquestiontitle(name, remark, times) VALUES ('入住老人满意度调查', '2026年第四季度', 4);

INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '饭菜', '您对饭菜的口味和营养是否满意?', 1, 1, 2, '满意++一般++不满意++++' FROM zquestiontitle WHERE name='入住老人满意度调查';
INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '护理服务', '您对护理员的服务态度是否满意?', 1, 1, 2, '满意++一般++不满意++++' FROM zquestiontitle WHERE name='入住老人满意度调查';
INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '房间卫生', '您觉得房间的卫生状况如何?', 1, 1, 2, '干净++较好++需要改进++++' FROM zquestiontitle WHERE name='入住老人满意度调查';
INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '文娱活动', '您喜欢参加哪些活动?(可多选)', 1, 1, 3, '唱歌++书法++下棋++散步++++' FROM zquestiontitle WHERE name='入住老人满意度调查';
INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '意见建议', '您对养老院还有什么意见和建议?', 1, 1, 1, '++' FROM zquestiontitle WHERE name='入住老人满意度调查';
INSERT INTO zquestionattrib(questionid, qname, qscript, is_must, is_use, qstyle, qscontent)
SELECT id, '探视时间', '您觉得探视时间是否合适?', 1, 0, 2, '合适++不合适++++' FROM zquestiontitle WHERE name='入住老人满意度调查';

-- The sheets: one answer per enabled question, in question order.
WITH sheet(n, in_date, food, care, room, activity, said) AS (
  VALUES (1, '2026-12-02 09:40:00.000', '满意', '满意', '干净', '唱歌++下棋++', '希望多安排户外散步'),
         (2, '2026-12-05 15:10:00.000', '一般', '满意', '较好', '书法++', ''),
         (3, '2026-12-09 10:25:00.000', '满意', '一般', '干净', '唱歌++散步++', '饭菜可以再清淡一些'),
         (4, '2026-12-14 16:05:00.000', '不满意', '满意', '需要改进', '', '')
)
INSERT INTO zquestionanswer(questionid, qstyle, answer, titleid, in_date)
SELECT q.id, q.qstyle,
       CASE q.qname WHEN '饭菜' THEN s.food WHEN '护理服务' THEN s.care WHEN '房间卫生' THEN s.room
                    WHEN '文娱活动' THEN s.activity ELSE s.said END,
       q.questionid, s.in_date
FROM sheet s JOIN zquestionattrib q ON q.is_use = 1
JOIN zquestiontitle t ON t.id = q.questionid AND t.name = '入住老人满意度调查'
ORDER BY s.n, q.id;
