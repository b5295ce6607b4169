-- Dictionary categories and their starter lists, and the system parameters.
-- A new home can work with these at once and adjust them in the program.

INSERT INTO dict_comm_cat(id, name, code) VALUES
  (1, '部门', 'dept'),
  (2, '职务', 'pos'),
  (3, '执业证书', 'certif'),
  (4, '健康状况', 'health'),
  (5, '政治面貌', 'politicalstatus'),
  (6, '籍贯', 'nation'),
  (7, '民族', 'nationality'),
  (8, '文化程度', 'edu'),
  (9, '护理级别', 'carelevel'),
  (10, '媒介渠道', 'medium'),
  (11, '亲属关系', 'relation'),
  (12, '房间类型', 'roomcat'),
  (13, '物资类别', 'matcat'),
  (14, '供应商', 'supplier'),
  (15, '仓库', 'warename');

-- 部门
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('院办公室', '院长、副院长及行政文秘', 1, 'dept', 1),
  ('护理部', '', 1, 'dept', 2),
  ('医务室', '医生、护士及药房', 1, 'dept', 3),
  ('康复部', '康复训练与理疗', 1, 'dept', 4),
  ('社工部', '社工与文娱活动', 1, 'dept', 5),
  ('财务部', '', 1, 'dept', 6),
  ('后勤部', '采购、仓库、维修', 1, 'dept', 7),
  ('膳食部', '厨房与餐厅', 1, 'dept', 8),
  ('保洁部', '', 1, 'dept', 9),
  ('保安部', '', 1, 'dept', 10);

-- 职务
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('院长', '', 2, 'pos', 1),
  ('副院长', '', 2, 'pos', 2),
  ('护理部主任', '', 2, 'pos', 3),
  ('护士长', '', 2, 'pos', 4),
  ('医生', '', 2, 'pos', 5),
  ('护士', '', 2, 'pos', 6),
  ('护理组长', '', 2, 'pos', 7),
  ('护理员', '', 2, 'pos', 8),
  ('康复师', '', 2, 'pos', 9),
  ('社工', '', 2, 'pos', 10),
  ('营养师', '', 2, 'pos', 11),
  ('会计', '', 2, 'pos', 12),
  ('出纳', '', 2, 'pos', 13),
  ('库管员', '', 2, 'pos', 14),
  ('厨师', '', 2, 'pos', 15),
  ('保洁员', '', 2, 'pos', 16),
  ('保安', '', 2, 'pos', 17),
  ('司机', '', 2, 'pos', 18),
  ('行政文员', '', 2, 'pos', 19);

-- 执业证书
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('执业医师资格证书', '', 3, 'certif', 1),
  ('执业助理医师资格证书', '', 3, 'certif', 2),
  ('护士执业证书', '', 3, 'certif', 3),
  ('养老护理员（初级）', '', 3, 'certif', 4),
  ('养老护理员（中级）', '', 3, 'certif', 5),
  ('养老护理员（高级）', '', 3, 'certif', 6),
  ('养老护理员（技师）', '', 3, 'certif', 7),
  ('康复治疗师资格证书', '', 3, 'certif', 8),
  ('社会工作者职业水平证书', '', 3, 'certif', 9),
  ('公共营养师证书', '', 3, 'certif', 10),
  ('会计专业技术资格证书', '', 3, 'certif', 11),
  ('健康证', '', 3, 'certif', 12),
  ('无', '', 3, 'certif', 13);

-- 健康状况
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('健康', '', 4, 'health', 1),
  ('良好', '', 4, 'health', 2),
  ('一般', '', 4, 'health', 3),
  ('较差', '', 4, 'health', 4);

-- 政治面貌
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('中共党员', '', 5, 'politicalstatus', 1),
  ('中共预备党员', '', 5, 'politicalstatus', 2),
  ('共青团员', '', 5, 'politicalstatus', 3),
  ('民主党派', '', 5, 'politicalstatus', 4),
  ('无党派人士', '', 5, 'politicalstatus', 5),
  ('群众', '', 5, 'politicalstatus', 6);

-- 籍贯
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('北京市', '', 6, 'nation', 1),
  ('天津市', '', 6, 'nation', 2),
  ('河北省', '', 6, 'nation', 3),
  ('山西省', '', 6, 'nation', 4),
  ('内蒙古自治区', '', 6, 'nation', 5),
  ('辽宁省', '', 6, 'nation', 6),
  ('吉林省', '', 6, 'nation', 7),
  ('黑龙江省', '', 6, 'nation', 8),
  ('上海市', '', 6, 'nation', 9),
  ('江苏省', '', 6, 'nation', 10),
  ('浙江省', '', 6, 'nation', 11),
  ('安徽省', '', 6, 'nation', 12),
  ('福建省', '', 6, 'nation', 13),
  ('江西省', '', 6, 'nation', 14),
  ('山东省', '', 6, 'nation', 15),
  ('河南省', '', 6, 'nation', 16),
  ('湖北省', '', 6, 'nation', 17),
  ('湖南省', '', 6, 'nation', 18),
  ('广东省', '', 6, 'nation', 19),
  ('广西壮族自治区', '', 6, 'nation', 20),
  ('海南省', '', 6, 'nation', 21),
  ('重庆市', '', 6, 'nation', 22),
  ('四川省', '', 6, 'nation', 23),
  ('贵州省', '', 6, 'nation', 24),
  ('云南省', '', 6, 'nation', 25),
  ('西藏自治区', '', 6, 'nation', 26),
  ('陕西省', '', 6, 'nation', 27),
  ('甘肃省', '', 6, 'nation', 28),
  ('青海省', '', 6, 'nation', 29),
  ('宁夏回族自治区', '', 6, 'nation', 30),
  ('新疆维吾尔自治区', '', 6, 'nation', 31),
  ('台湾省', '', 6, 'nation', 32),
  ('香港特别行政区', '', 6, 'nation', 33),
  ('澳门特别行政区', '', 6, 'nation', 34);

-- 民族
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('汉族', '', 7, 'nationality', 1),
  ('蒙古族', '', 7, 'nationality', 2),
  ('回族', '', 7, 'nationality', 3),
  ('藏族', '', 7, 'nationality', 4),
  ('维吾尔族', '', 7, 'nationality', 5),
  ('苗族', '', 7, 'nationality', 6),
  ('彝族', '', 7, 'nationality', 7),
  ('壮族', '', 7, 'nationality', 8),
  ('布依族', '', 7, 'nationality', 9),
  ('朝鲜族', '', 7, 'nationality', 10),
  ('满族', '', 7, 'nationality', 11),
  ('侗族', '', 7, 'nationality', 12),
  ('瑶族', '', 7, 'nationality', 13),
  ('白族', '', 7, 'nationality', 14),
  ('土家族', '', 7, 'nationality', 15),
  ('哈尼族', '', 7, 'nationality', 16),
  ('哈萨克族', '', 7, 'nationality', 17),
  ('傣族', '', 7, 'nationality', 18),
  ('黎族', '', 7, 'nationality', 19),
  ('傈僳族', '', 7, 'nationality', 20),
  ('佤族', '', 7, 'nationality', 21),
  ('畲族', '', 7, 'nationality', 22),
  ('高山族', '', 7, 'nationality', 23),
  ('拉祜族', '', 7, 'nationality', 24),
  ('水族', '', 7, 'nationality', 25),
  ('东乡族', '', 7, 'nationality', 26),
  ('纳西族', '', 7, 'nationality', 27),
  ('景颇族', '', 7, 'nationality', 28),
  ('柯尔克孜族', '', 7, 'nationality', 29),
  ('土族', '', 7, 'nationality', 30),
  ('达斡尔族', '', 7, 'nationality', 31),
  ('仫佬族', '', 7, 'nationality', 32),
  ('羌族', '', 7, 'nationality', 33),
  ('布朗族', '', 7, 'nationality', 34),
  ('撒拉族', '', 7, 'nationality', 35),
  ('毛南族', '', 7, 'nationality', 36),
  ('仡佬族', '', 7, 'nationality', 37),
  ('锡伯族', '', 7, 'nationality', 38),
  ('阿昌族', '', 7, 'nationality', 39),
  ('普米族', '', 7, 'nationality', 40),
  ('塔吉克族', '', 7, 'nationality', 41),
  ('怒族', '', 7, 'nationality', 42),
  ('乌孜别克族', '', 7, 'nationality', 43),
  ('俄罗斯族', '', 7, 'nationality', 44),
  ('鄂温克族', '', 7, 'nationality', 45),
  ('德昂族', '', 7, 'nationality', 46),
  ('保安族', '', 7, 'nationality', 47),
  ('裕固族', '', 7, 'nationality', 48),
  ('京族', '', 7, 'nationality', 49),
  ('塔塔尔族', '', 7, 'nationality', 50),
  ('独龙族', '', 7, 'nationality', 51),
  ('鄂伦春族', '', 7, 'nationality', 52),
  ('赫哲族', '', 7, 'nationality', 53),
  ('门巴族', '', 7, 'nationality', 54),
  ('珞巴族', '', 7, 'nationality', 55),
  ('基诺族', '', 7, 'nationality', 56);

-- 文化程度
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('文盲', '', 8, 'edu', 1),
  ('小学', '', 8, 'edu', 2),
  ('初中', '', 8, 'edu', 3),
  ('高中', '', 8, 'edu', 4),
  ('中专', '', 8, 'edu', 5),
  ('大专', '', 8, 'edu', 6),
  ('本科', '', 8, 'edu', 7),
  ('硕士研究生', '', 8, 'edu', 8),
  ('博士研究生', '', 8, 'edu', 9);

-- 护理级别
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('三级护理', '生活基本自理，以照看为主', 9, 'carelevel', 1),
  ('二级护理', '生活部分自理，需要协助起居、用餐', 9, 'carelevel', 2),
  ('一级护理', '生活不能自理，需要全面照料', 9, 'carelevel', 3),
  ('特级护理', '失能或失智，需要专人24小时护理', 9, 'carelevel', 4);

-- 媒介渠道
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('亲友介绍', '', 10, 'medium', 1),
  ('老人自行来访', '', 10, 'medium', 2),
  ('社区宣传', '', 10, 'medium', 3),
  ('医院推荐', '', 10, 'medium', 4),
  ('民政部门推荐', '', 10, 'medium', 5),
  ('电视广播', '', 10, 'medium', 6),
  ('报纸杂志', '', 10, 'medium', 7),
  ('网络', '', 10, 'medium', 8),
  ('户外广告', '', 10, 'medium', 9),
  ('其他', '', 10, 'medium', 10);

-- 亲属关系
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('配偶', '', 11, 'relation', 1),
  ('儿子', '', 11, 'relation', 2),
  ('女儿', '', 11, 'relation', 3),
  ('儿媳', '', 11, 'relation', 4),
  ('女婿', '', 11, 'relation', 5),
  ('孙子', '', 11, 'relation', 6),
  ('孙女', '', 11, 'relation', 7),
  ('外孙', '', 11, 'relation', 8),
  ('外孙女', '', 11, 'relation', 9),
  ('兄弟', '', 11, 'relation', 10),
  ('姐妹', '', 11, 'relation', 11),
  ('侄子', '', 11, 'relation', 12),
  ('侄女', '', 11, 'relation', 13),
  ('外甥', '', 11, 'relation', 14),
  ('外甥女', '', 11, 'relation', 15),
  ('朋友', '', 11, 'relation', 16),
  ('单位', '', 11, 'relation', 17),
  ('监护人', '', 11, 'relation', 18),
  ('其他', '', 11, 'relation', 19);

-- 房间类型
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('单人间', '一室一床，独立卫生间', 12, 'roomcat', 1),
  ('双人间', '一室两床，独立卫生间', 12, 'roomcat', 2),
  ('三人间', '一室三床', 12, 'roomcat', 3),
  ('多人间', '一室四床及以上', 12, 'roomcat', 4),
  ('套间', '一室一厅，可供夫妻同住', 12, 'roomcat', 5),
  ('护理房', '靠近护士站，便于照护失能老人', 12, 'roomcat', 6);

-- 物资类别
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('粮油', '', 13, 'matcat', 1),
  ('蔬菜', '', 13, 'matcat', 2),
  ('肉禽蛋', '', 13, 'matcat', 3),
  ('副食调料', '', 13, 'matcat', 4),
  ('生活用品', '', 13, 'matcat', 5),
  ('清洁用品', '', 13, 'matcat', 6),
  ('护理用品', '', 13, 'matcat', 7),
  ('医疗用品', '', 13, 'matcat', 8),
  ('床上用品', '', 13, 'matcat', 9),
  ('办公用品', '', 13, 'matcat', 10),
  ('维修材料', '', 13, 'matcat', 11),
  ('其他', '', 13, 'matcat', 12);

-- 供应商
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('粮油批发市场', '', 14, 'supplier', 1),
  ('蔬菜批发市场', '', 14, 'supplier', 2),
  ('肉食品公司', '', 14, 'supplier', 3),
  ('医药公司', '', 14, 'supplier', 4),
  ('医疗器械公司', '', 14, 'supplier', 5),
  ('日用品批发部', '', 14, 'supplier', 6),
  ('超市', '', 14, 'supplier', 7),
  ('办公用品商店', '', 14, 'supplier', 8);

-- 仓库
INSERT INTO dict_comm(name, memo, cat_id, cat_code, ordernum) VALUES
  ('总仓库', '', 15, 'warename', 1),
  ('食堂仓库', '', 15, 'warename', 2),
  ('医务室药房', '', 15, 'warename', 3),
  ('护理用品库', '', 15, 'warename', 4),
  ('后勤物资库', '', 15, 'warename', 5);
-- System parameters the program reads by name (cat_id 1). The statistics upload
-- takes the rows whose names begin with a, b, c, f, n, p and u, and reaches the
-- authority's service at "wsdl_address" (a name no upload letter begins); the home
-- fills in its account and the address the authority gives before the first upload.
INSERT INTO dict_sysparam(name, value, remark, comment, cat_id) VALUES
  ('area', '12000', '占地面积', '本院占地面积，单位：平方米，填整数；上报数据时使用', 1),
  ('building_area', '8600', '建筑面积', '本院建筑面积，单位：平方米，填整数；上报数据时使用', 1),
  ('company_name', '康乐养老院', '机构名称', '本院全称，显示在事故报告和上报数据窗口中，请改为本院名称', 1),
  ('fixed_property', '3000000', '固定资产', '本院固定资产总额，单位：元，填整数；上报数据时使用', 1),
  ('number', '', '机构编号', '老龄工作管理部门分配给本院的养老机构编号；上报数据时使用', 1),
  ('passwd', '', '上报密码', '上报数据的登录密码，由老龄工作管理部门提供', 1),
  ('username', '', '上报用户名', '上报数据的登录用户名，由老龄工作管理部门提供', 1),
  ('wsdl_address', 'https://example.org/server/server.php?wsdl', '上报服务地址',
   '老龄工作管理部门统计上报服务的 WSDL 地址（http:// 或 https://），由该部门提供；上报数据时使用', 1),
  ('leave_refund_day', '7', '请假退伙食费天数', '老人请假外出达到此天数（整数）才退还请假期间的伙食费', 1),
  ('elder_birth', '7', '生日提醒天数', '提前多少天（整数）提醒老人生日', 1);
