#pragma once
// Residents (老人管理): captions, classes and files.
//   "老人档案", "查询老人资料", "老人费用交费"  TFolder_manage   ResidentList.{h,cpp}
//   "老人信息" (add, edit, view a resident)    TFelder          ResidentRecord.{h,cpp}
//   "亲属编辑"                                 TFrelation_add   RelativeDialog.{h,cpp}
//   admission, edit save, delete, relatives    ResidentStore    ResidentStore.{h,cpp}
//   first month and phase fee amounts          AdmissionFees    AdmissionFees.{h,cpp}
//   "变更床位"                                 TFchg_bed        BedChange.{h,cpp}
//   "老人退住"                                 TFelder_quit     MoveOut.{h,cpp}
//   "退住老人列表"                             TFelder_backlist MovedOutList.{h,cpp}
//   "老人请假外出"                             TFelder_leave    LeaveList.{h,cpp}
//   "老人请假管理"                             TFelderleave_add LeaveEntry.{h,cpp}
//   bed change, move-out, leaves               ResidentLifeStore ResidentLifeStore.{h,cpp}
// The food-fee refund of a leave pays into the elder bank: accounts/LeaveRefund.
// The bed and caregiver pickers live in pickers/, the value sets in codes/.
void registerResidentsWindows();
