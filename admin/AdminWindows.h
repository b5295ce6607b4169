#pragma once
// Administration, caption by caption:
//   "角色权限管理"  TFright_role     RightRole.cpp      roles and their menu rights
//   "操作员管理"    TFuser           User.cpp           operators, listed by role ("用户管理")
//   "修改密码"      TFupdatepswd     UpdatePswd.cpp     the logged-in operator's own password
//   "系统参数维护"  TFbaseparameter  BaseParameter.cpp  system parameters ("基本参数管理")
//   "数据字典维护"  TFdictionary     Dictionary.cpp     dictionary items of each category
//                   TFcatname        CatName.cpp        one item ("项目编辑")
//   "系统日志"      TFlog            Log.cpp            the operator log
//   "上报数据"      TFclient         StatisticsUpload.cpp  the statistics upload ("信息上载")
// Their writes and rules live in the stores: OperatorStore (operators, roles,
// passwords; nobody may lock the administrators out), ParameterStore (with
// the operator-log rows), DictionaryStore, UploadStore (the figures and
// "zuploadlog"); OperatorLog reads the log. SoapClient talks SOAP 1.1 to the
// authority's statistics service.

// Registers the administration windows with the main menu.
void registerAdminWindows();
