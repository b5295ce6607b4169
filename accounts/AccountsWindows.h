#pragma once
// Fees and accounts (费用管理): captions, classes and files.
//   elder bank movements and balance            ElderBankStore   ElderBankStore.{h,cpp}
//   PayMeans, FeeItemFlag                        AccountTypes.{h,cpp}
void registerAccountsWindows();
