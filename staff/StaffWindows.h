#pragma once
// The staff subsystem's windows, by caption, class and file:
//   "员工资料" (tab 员工管理)        TFpeople            People.cpp
//   "查询员工资料" (tab 查询员工)    TFpeople, read-only People.cpp
//   "添加员工" / "修改员工资料"       TFaddpeople         AddPeople.cpp
//   "白班交班记录表" (tab 白班交班) and "夜班交班记录表" (tab 夜班交班)
//                                 THandoverList       Handovers.cpp
//   "白班交班记录" / "夜班交班记录"  THandoverEntry      Handovers.cpp
//   "护理记录", "事故记录"          TFtend_record, TFaccident_record and
//                                 their entry dialogs NursingRecords.cpp
//   "满意度调查" (modal)             TFquestiontitle     Questionnaires.cpp (its windows: Questionnaires.h)
//   "咨询接待管理" (tab 接待管理)    TFreceiver          Consultations.cpp
//   "接待编辑"                       TFrec_add           Consultations.cpp
// The consultations' writes and rules: ConsultationStore.cpp.
// The staff file's writes and rules: StaffStore.cpp; its one list query,
// shared by both openings: StaffQuery.cpp. The staff picker lives in
// pickers/, the codes and texts in codes/StaffCodes.h.
void registerStaffWindows();
