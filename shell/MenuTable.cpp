/*
 * Holds the fixed data behind the main window's menu, toolbar and home page as three constant
 * tables, with two lookups over the menu table. Menu rows are the hub: a toolbar or home-page row
 * names its menu item by caption text, and byCaption turns such a text into the row, while byPos
 * does the same for a number. Each table is built on the first call that needs it and then shared
 * by all callers, so no set-up call is required. The links are plain strings that nothing here
 * verifies, so a caption changed in the menu table must also be changed in the other two.
 */
#include "MenuTable.h"

namespace MenuTable {

// Gives the whole menu in display order, a parent ahead of its children. The reference is to one
// shared constant list, so callers may keep it, or pointers to its rows, without copying.
const QList<MenuItemDef> &items()
{
    // The values fill the struct by position, so their order matters. The first number must equal
    // the row's place counted from 1, because byPos finds a row by index alone; separators use up
    // numbers too. The last number is the position of the top-level item above, or 0 for a
    // top-level item: row 39 carries 34, the row of "人事管理(&P)". Inserting or removing a row
    // therefore means renumbering every later row and each parent number that pointed at one of
    // them.
    static const QList<MenuItemDef> table = {
        {1, QStringLiteral("接待管理(&R)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {2, QStringLiteral("咨询接待管理"), MenuKind::Tab, QStringLiteral("接待管理"), QStringLiteral("TFreceiver"), true, 1},
        {3, QStringLiteral("来访登记"), MenuKind::Tab, QStringLiteral("来访登记"), QStringLiteral("TFcall_in"), true, 1},
        {4, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 1},
        {5, QStringLiteral("查询床位资料"), MenuKind::Tab, QStringLiteral("查询床位"), QStringLiteral("Tquery_bed"), true, 1},
        {6, QStringLiteral("查询老人资料"), MenuKind::Tab, QStringLiteral("查询老人"), QStringLiteral("TFolder_manage"), true, 1},
        {7, QStringLiteral("查询员工资料"), MenuKind::Tab, QStringLiteral("查询员工"), QStringLiteral("TFpeople"), true, 1},
        {8, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 1},
        {9, QStringLiteral("退出"), MenuKind::Other, QStringLiteral(""), QStringLiteral("exit"), true, 1},
        {10, QStringLiteral("老人管理(&O)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {11, QStringLiteral("老人档案"), MenuKind::Tab, QStringLiteral("老人管理"), QStringLiteral("TFolder_manage"), true, 10},
        {12, QStringLiteral("老人生日提醒"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFelder_birth"), true, 10},
        {13, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 10},
        {14, QStringLiteral("请假外出管理"), MenuKind::Tab, QStringLiteral("请假外出"), QStringLiteral("TFelder_leave"), true, 10},
        {15, QStringLiteral("特殊护理管理"), MenuKind::Tab, QStringLiteral("特殊护理"), QStringLiteral("TFspec_service"), true, 10},
        {16, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 10},
        {17, QStringLiteral("护理记录"), MenuKind::Tab, QStringLiteral("护理记录"), QStringLiteral("TFtend_record"), true, 10},
        {18, QStringLiteral("事故记录"), MenuKind::Tab, QStringLiteral("事故记录"), QStringLiteral("TFaccident_record"), true, 10},
        {19, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 10},
        {20, QStringLiteral("退住老人列表"), MenuKind::Tab, QStringLiteral("退住老人"), QStringLiteral("TFelder_backlist"), true, 10},
        {21, QStringLiteral("满意度调查"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFquestiontitle"), true, 10},
        {22, QStringLiteral("老人档案变更记录"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {23, QStringLiteral("床位变更记录"), MenuKind::Tab, QStringLiteral("床位变更记录"), QStringLiteral("TFchg_bed_item"), true, 22},
        {24, QStringLiteral("基础信息变更记录"), MenuKind::Tab, QStringLiteral("基本信息变更"), QStringLiteral("TFelder_base_chg"), true, 22},
        {25, QStringLiteral("健康档案变更记录"), MenuKind::Tab, QStringLiteral("健康档案变更"), QStringLiteral("TFelder_health_chg"), true, 22},
        {26, QStringLiteral("管理信息变更记录"), MenuKind::Tab, QStringLiteral("管理信息变更"), QStringLiteral("TFelder_manage_chg"), true, 22},
        {27, QStringLiteral("护理部管理(&T)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {28, QStringLiteral("白班交班记录表"), MenuKind::Tab, QStringLiteral("白班交班"), QStringLiteral("TFday_switch"), true, 27},
        {29, QStringLiteral("夜班交班记录表"), MenuKind::Tab, QStringLiteral("夜班交班"), QStringLiteral("TFnight_switch"), true, 27},
        {30, QStringLiteral("费用管理(&F)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {31, QStringLiteral("老人费用交费"), MenuKind::Tab, QStringLiteral("交费"), QStringLiteral("TFolder_manage"), true, 30},
        {32, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 30},
        {33, QStringLiteral("交费明细查询"), MenuKind::Tab, QStringLiteral("交费明细"), QStringLiteral("TFhandin_detail"), true, 30},
        {34, QStringLiteral("人事管理(&P)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {35, QStringLiteral("员工资料"), MenuKind::Tab, QStringLiteral("员工管理"), QStringLiteral("TFpeople"), true, 34},
        {36, QStringLiteral("员工调动"), MenuKind::Tab, QStringLiteral("员工调动"), QStringLiteral("TFpeople_remove"), true, 34},
        {37, QStringLiteral("员工离职"), MenuKind::Tab, QStringLiteral("员工离职"), QStringLiteral("TFpeople_leave"), true, 34},
        {38, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 34},
        {39, QStringLiteral("请假/加班管理"), MenuKind::Tab, QStringLiteral("请假加班"), QStringLiteral("TFpeople_overtime"), true, 34},
        {40, QStringLiteral("仓库管理(&W)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {41, QStringLiteral("入库管理"), MenuKind::Tab, QStringLiteral("入库管理"), QStringLiteral("TFinware"), true, 40},
        {42, QStringLiteral("出库管理"), MenuKind::Tab, QStringLiteral("出库管理"), QStringLiteral("TFoutware"), true, 40},
        {43, QStringLiteral("库存管理"), MenuKind::Tab, QStringLiteral("库存管理"), QStringLiteral("TFstock"), true, 40},
        {44, QStringLiteral("内部银行(&B)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {45, QStringLiteral("老人银行"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFelder_bank"), true, 44},
        {46, QStringLiteral("财务出纳"), MenuKind::Tab, QStringLiteral("财务出纳"), QStringLiteral("TFrecivepay"), true, 44},
        {47, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 44},
        {48, QStringLiteral("老人银行清单"), MenuKind::Tab, QStringLiteral("老人银行清单"), QStringLiteral("TFelder_bank_menu"), true, 44},
        {49, QStringLiteral("报表统计(&R)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {50, QStringLiteral("老人数量渠道统计"), MenuKind::Tab, QStringLiteral("渠道统计"), QStringLiteral("TFelder_introduce"), true, 49},
        {51, QStringLiteral("老人信息统计"), MenuKind::Tab, QStringLiteral("老人统计"), QStringLiteral("TFelder_stat"), true, 49},
        {52, QStringLiteral("老人数综合统计"), MenuKind::Tab, QStringLiteral("老人数综合统计"), QStringLiteral("TFnum_stat"), false, 49},
        {53, QStringLiteral("事故统计"), MenuKind::Tab, QStringLiteral("事故统计"), QStringLiteral("TFaccident"), true, 49},
        {54, QStringLiteral("老人交费统计"), MenuKind::Tab, QStringLiteral("老人交费统计"), QStringLiteral("TFelder_report_hand"), true, 49},
        {55, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 49},
        {56, QStringLiteral("出库报表"), MenuKind::Tab, QStringLiteral("出库报表"), QStringLiteral("TFreport_outware"), true, 49},
        {57, QStringLiteral("入库报表"), MenuKind::Tab, QStringLiteral("入库报表"), QStringLiteral("TFreport_inware"), true, 49},
        {58, QStringLiteral("库存报表"), MenuKind::Tab, QStringLiteral("库存报表"), QStringLiteral("TFreport_stock"), true, 49},
        {59, QStringLiteral("出纳报表"), MenuKind::Tab, QStringLiteral("出纳报表"), QStringLiteral("TFreport_cashier"), true, 49},
        {60, QStringLiteral("资料管理(&M)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {61, QStringLiteral("数据字典维护"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFdictionary"), false, 60},
        {62, QStringLiteral("月收费标准设定"), MenuKind::Tab, QStringLiteral("月收费标准"), QStringLiteral("TFmonth_charge"), true, 60},
        {63, QStringLiteral("入住初始费用设定"), MenuKind::Tab, QStringLiteral("初始费设置"), QStringLiteral("TFini_fee_set"), true, 60},
        {64, QStringLiteral("特殊服务收费设定"), MenuKind::Tab, QStringLiteral("特殊护理费"), QStringLiteral("Tfspecific_fee_set"), true, 60},
        {65, QStringLiteral("阶段性收费设定"), MenuKind::Tab, QStringLiteral("阶段性费用"), QStringLiteral("Tfphase_fee_set"), true, 60},
        {66, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 60},
        {67, QStringLiteral("楼宇管理"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFmansion"), true, 60},
        {68, QStringLiteral("房间管理"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFroom"), true, 60},
        {69, QStringLiteral("床位管理"), MenuKind::Tab, QStringLiteral("床位管理"), QStringLiteral("TFbed"), true, 60},
        {70, QStringLiteral("系统(&S)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {71, QStringLiteral("操作员管理"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFuser"), true, 70},
        {72, QStringLiteral("角色权限管理"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFright_role"), true, 70},
        {73, QStringLiteral("系统日志"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFlog"), true, 70},
        {74, QStringLiteral("系统参数维护"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFbaseparameter"), true, 70},
        {75, QStringLiteral("上报数据"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFclient"), true, 70},
        {76, QStringLiteral("修改密码"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFupdatepswd"), false, 70},
        {77, QStringLiteral("-"), MenuKind::Separator, QStringLiteral(""), QStringLiteral(""), true, 70},
        {78, QStringLiteral("备份数据库"), MenuKind::Other, QStringLiteral(""), QStringLiteral("backup"), false, 70},
        {79, QStringLiteral("还原数据库"), MenuKind::Other, QStringLiteral(""), QStringLiteral("restore"), false, 70},
        {80, QStringLiteral("帮助(&H)"), MenuKind::TopLevel, QStringLiteral(""), QStringLiteral(""), true, 0},
        {81, QStringLiteral("关于"), MenuKind::Modal, QStringLiteral(""), QStringLiteral("TFabout"), false, 80},
        {82, QStringLiteral("帮助文档"), MenuKind::Other, QStringLiteral(""), QStringLiteral("help"), true, 80},
    };
    // The list is a function-local static, which C++ initialises once even if several threads make
    // the first call together. Returning it by reference keeps row addresses the same from call to
    // call, which byPos and byCaption depend on.
    return table;
}

// Finds a row by its menu number in constant time, without searching or comparing the number
// stored in the row. The result points into the shared table, so the caller must not delete it,
// and it is null for a number outside the table.
const MenuItemDef *byPos(int pos)
{
    // Binding to a const reference avoids copying the list and selects the read-only index
    // operator below, so the list never detaches and the returned address stays that of the shared
    // row.
    const auto &t = items();
    // Positions run from 1 to the row count, currently 82, so 0, negative numbers and 83 all give
    // null. The 0 case occurs in ordinary use: asking for the parent of a top-level row passes 0,
    // and the null ends a walk up the menu.
    if (pos < 1 || pos > t.size())
        return nullptr;
    // Shifts from numbers starting at 1 to indexes starting at 0: position 31 reads index 30, the
    // row "老人费用交费".
    return &t[pos - 1];
}

// Finds a row by its exact menu caption, the key used by the toolbar and home-page tables. The
// comparison covers the full text, including the "&" mnemonic part: "费用管理" finds nothing, because
// the stored caption is "费用管理(&F)". Page captions are not searched either, so "交费" gives null
// although row 31 opens a page with that title.
const MenuItemDef *byCaption(const QString &caption)
{
    // The scan runs in table order and the first match wins. Captions are unique apart from the
    // separators' "-", which would always give row 4; a new item that repeats a caption would be
    // unreachable through this lookup. The loop variable has to stay a reference, since its
    // address is returned and a copy would be gone after the loop.
    for (const auto &it : items())
        if (it.caption == caption)
            return &it;
    // No caption matched, so callers need to test for null before using the result.
    return nullptr;
}

// Gives the toolbar buttons in display order. A button holds no action of its own, only the
// caption of the menu item it stands for, so a click and the menu lead to the same row.
const QList<ToolButtonDef> &toolButtons()
{
    // The third text is the link and must match a menu caption character for character; the first
    // two are free wording. For example, the button "交费管理" has "老人交费管理" as its second text, which
    // is no menu caption, and "老人费用交费" as its third, which byCaption resolves to row 31.
    static const QList<ToolButtonDef> table = {
        {QStringLiteral("生日提醒"), QStringLiteral("老人生日提醒"), QStringLiteral("老人生日提醒"), QStringLiteral("birthday")},
        {QStringLiteral("交费管理"), QStringLiteral("老人交费管理"), QStringLiteral("老人费用交费"), QStringLiteral("fee")},
        {QStringLiteral("老人银行"), QStringLiteral("老人银行"), QStringLiteral("老人银行"), QStringLiteral("bank")},
        {QStringLiteral("问卷调查"), QStringLiteral("满意度调查"), QStringLiteral("满意度调查"), QStringLiteral("survey")},
        {QStringLiteral("请假/加班"), QStringLiteral("员工请假/加班"), QStringLiteral("请假/加班管理"), QStringLiteral("overtime")},
        {QStringLiteral("库存管理"), QStringLiteral("库存管理"), QStringLiteral("库存管理"), QStringLiteral("stock")},
        {QStringLiteral("上报数据"), QStringLiteral("上报数据"), QStringLiteral("上报数据"), QStringLiteral("upload")},
        {QStringLiteral("操作员"), QStringLiteral("操作员管理"), QStringLiteral("操作员管理"), QStringLiteral("operator")},
        {QStringLiteral("帮助文档"), QStringLiteral("帮助文档"), QStringLiteral("帮助文档"), QStringLiteral("help")},
        {QStringLiteral("退出"), QStringLiteral("退出"), QStringLiteral("退出"), QStringLiteral("exit")},
    };
    return table;
}

// Gives the keywords that home-page links are matched against, each paired with the caption of a
// menu item where there is one.
const QList<HomeKeywordDef> &homeKeywords()
{
    // A keyword may differ from the caption it leads to: "楼宇资料" goes to "楼宇管理", row 67. Three rows
    // have an empty caption and so name no menu item, which users of the table must allow for
    // before looking one up. Only the first row sets the trailing flag; the others leave it out
    // and take the struct's default.
    static const QList<HomeKeywordDef> table = {
        {QStringLiteral("咨询接待"), QStringLiteral("咨询接待管理"), true},
        {QStringLiteral("预定床位"), QString()},
        {QStringLiteral("试住评估"), QString()},
        {QStringLiteral("正式入住"), QString()},
        {QStringLiteral("白班交班"), QStringLiteral("白班交班记录表")},
        {QStringLiteral("夜班交班"), QStringLiteral("夜班交班记录表")},
        {QStringLiteral("事故记录"), QStringLiteral("事故记录")},
        {QStringLiteral("护理记录"), QStringLiteral("护理记录")},
        {QStringLiteral("请假外出"), QStringLiteral("请假外出管理")},
        {QStringLiteral("老人档案"), QStringLiteral("老人档案")},
        {QStringLiteral("特殊服务"), QStringLiteral("特殊护理管理")},
        {QStringLiteral("楼宇资料"), QStringLiteral("楼宇管理")},
        {QStringLiteral("房间资料"), QStringLiteral("房间管理")},
        {QStringLiteral("床位资料"), QStringLiteral("床位管理")},
        {QStringLiteral("月收费"), QStringLiteral("月收费标准设定")},
    };
    return table;
}

} // namespace MenuTable
