/*
 * Supplies shared SQL texts for callers to run, and reads one value itself, the elder bank
 * balance.
 */
#include "ReadRules.h"
#include "core/Database.h"

// Covers Trial (0) and Admitted (1); keep it in step with ResidentState::isCurrent.
QString ResidentReads::currentCondition() { return QStringLiteral("instate<=1"); }

QString StaffReads::activeStatement()
{
    // State 2 is "离职" in StaffCodes::stateTexts; a null state fails the comparison too, so such a
    // row is left out.
    return QStringLiteral("select id,file_no,name,gender,id_no,dept,pos,entry_date,state from emp_base_info where state<>2");
}

QString StaffReads::namesOfDeptStatement()
{
    return QStringLiteral("select id,name from emp_base_info where dept=:dept order by id");
}

QString DictionaryReads::statement()
{
    return QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id");
}

Money BankReads::balance(qint64 elderId)
{
    // The newest row already carries the balance, so nothing is summed.
    return Money::fromSql(DM.scalar(QStringLiteral("select else_fee from elder_bank where elder_id=:e "
                                                   "order by input_date desc, id desc limit 1"),
                                    {{":e", elderId}}));
}
