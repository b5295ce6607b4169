-- Satisfaction questionnaires: a title with its questions, and the answers of
-- the sheets submitted since the survey last ended.

-- One row per questionnaire. "times" counts the sheets submitted since the
-- survey last ended; ending the survey sets it back to 0.
CREATE TABLE zquestiontitle (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  name    TEXT,
  remark  TEXT,
  times   INTEGER NOT NULL DEFAULT 0 CHECK (times >= 0)
) STRICT;

-- One row per question of a questionnaire. "qscontent" holds the options, each
-- followed by "++", with one more "++" after the last ("好++差++++").
CREATE TABLE zquestionattrib (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  questionid  INTEGER NOT NULL,                                  -- zquestiontitle.id
  qname       TEXT CHECK (length(qname) <= 664),
  qscript     TEXT CHECK (length(qscript) <= 512),
  is_must     INTEGER NOT NULL DEFAULT 1,
  is_use      INTEGER NOT NULL DEFAULT 1 CHECK (is_use IN (0, 1)),  -- 1 使用, 0 禁用
  qstyle      INTEGER NOT NULL DEFAULT 1 CHECK (qstyle IN (1, 2, 3)), -- QuestionStyle: 1 文本框, 2 单选框, 3 多选框
  qscontent   TEXT CHECK (length(qscontent) <= 128),
  input_time  TEXT
) STRICT;
CREATE INDEX zquestionattrib_title ON zquestionattrib(questionid, is_use);

-- One row per answered question of a submitted sheet. "questionid" is the
-- question's id, "titleid" the questionnaire's. A multiple-choice answer is
-- each ticked option followed by "++".
CREATE TABLE zquestionanswer (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  questionid  INTEGER NOT NULL,                                  -- zquestionattrib.id
  qstyle      INTEGER,
  answer      TEXT,
  titleid     INTEGER NOT NULL,                                  -- zquestiontitle.id
  in_date     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX zquestionanswer_question ON zquestionanswer(questionid);
CREATE INDEX zquestionanswer_title ON zquestionanswer(titleid);
