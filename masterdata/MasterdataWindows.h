#pragma once
// Master data: the home's buildings, rooms and beds, and the fee standards.
//
//   menu caption          window                               file
//   楼宇管理              TFmansion                            Mansion.cpp
//   房间管理              TFroom                               Room.cpp
//   (房间/楼宇老人信息)   TFroom_elder                         RoomElder.cpp
//   床位管理              TFbed, dialog TFadd_bed              Bed.cpp, AddBed.cpp
//   查询床位资料          Tquery_bed                           Bed.cpp
//   月收费标准设定        TFmonth_charge, TFadd_monthcharge    MonthCharge.cpp
//   入住初始费用设定      TFini_fee_set, TFini_fee_add         IniFeeSet.cpp
//   阶段性收费设定        Tfphase_fee_set, TFphase_fee_add     PhaseFeeSet.cpp
//   特殊服务收费设定      Tfspecific_fee_set, TFaddspecific_fee CareServiceFeeSet.cpp
//
// The windows hold layouts, field lists and checks; every write and its rules
// live in BuildingStore (buildings, rooms, beds) and FeeStandardStore (the four
// fee tables). FeeStandardList is what the three fee lists share, LayoutCommon
// the labelled search fields of the bed list.

// Registers the buildings, rooms, beds and fee-standard windows with the main menu.
void registerMasterdataWindows();
