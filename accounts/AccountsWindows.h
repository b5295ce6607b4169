#pragma once
// Fees and accounts (费用管理): captions, classes and files.
//   "老人银行" (deposit and withdrawal)          TFelder_bank      ElderBank.{h,cpp}
//   "查看老人银行明细" (account detail)           TFq_elder_bank    ElderBank.{h,cpp}
//   "老人银行清单" (movement list)               TFelder_bank_menu ElderBank.{h,cpp}
//   "特殊护理管理" (special care services)        TFspec_service    CareService.{h,cpp}
//   "特殊服务管理" (a service's entry)            TFspc_add         CareService.{h,cpp}
//   "备用金交费" "入住交费" "续费管理"
//   "阶段性交费" "特殊护理交费" (fee payment)     TFhandin_fee      FeePayment.{h,cpp}
//   "试住收费" (the trial-stay charge)            TFhandin_tryfee   TrialStay.{h,cpp}
//   "长假退伙食费" (a leave's food-fee refund)   TFleave_refund    LeaveRefund.{h,cpp}
//   "退住结算" (the move-out settlement)         TFback_fee        Settlement.{h,cpp}
//   "退住老人结算清单" (a saved settlement)       TFelder_balance   Settlement.{h,cpp}
//   settlement drafts, actions and the save      SettlementStore   SettlementStore.{h,cpp}
//   "交费明细查询" (paid items found)             TFhandin_detail   PaymentQueries.{h,cpp}
//   "老人交费统计" (a resident's payments)        TFelder_report_hand PaymentQueries.{h,cpp}
//   fee items, payments and trial-stay charges   FeeStore          FeeStore.{h,cpp}
//   the receipt's capital amount                 MoneyToCapital    MoneyToCapital.{h,cpp}
//   elder bank movements and balance            ElderBankStore    ElderBankStore.{h,cpp}
//   special services with their fee items       CareServiceStore CareServiceStore.{h,cpp}
// The resident picker lives in pickers/; PayMeans and FeeItemFlag in codes/.
void registerAccountsWindows();
