/*
 * Prepares each test as m_day asks and undoes it afterwards, closing DM before dir is reset, while
 * the folder object still exists.
 */
#include "HomeFixture.h"
#include "core/Clock.h"
#include "staff/StaffQuery.h"

void HomeTest::init()
{
    if (m_day.ownFolder)
        dir = std::make_unique<TestProgramDir>();
    if (m_day.freshStaffList)
        StaffQuery::instance().reset();
    if (m_day.operatorIn)
        rt::logInOperator();
    Clock::setFixed(m_day.now);
}

void HomeTest::cleanup()
{
    Clock::setFixed({});
    DM.setStatementHook({});
    if (dir) {
        DM.close();
        dir.reset();
    }
}
